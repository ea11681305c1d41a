#pragma once

#include <QWidget>

namespace bn {

// LumoBaoBaoWaiting: "正在生成,请稍等一下......" with a small animation, shown beside a
// running generation until its first row arrives. Nothing in it can be acted on.
class WaitingWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaitingWindow(QWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int frame_ = 0;
};

}  // namespace bn
