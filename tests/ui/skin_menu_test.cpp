// The skins as the user meets them: the start skin, "更换皮肤" and what a picture shows.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QStatusBar>

#include "skin/colour_contrast.h"
#include "skin/skin_table.h"
#include "ui/app_style.h"
#include "ui/skin_engine.h"
#include "ui/skin_menu.h"
#include "window_fixture.h"

namespace bn::test {
namespace {

// What a skin changes: the whole palette and the style sheet.
struct Look {
    QPalette palette;
    QString sheet;
    bool operator==(const Look& other) const {
        return palette == other.palette && sheet == other.sheet;
    }
};

Look currentLook() {
    return {QApplication::palette(), qApp->styleSheet()};
}

Rgb rgb(QRgb c) {
    return {qRed(c), qGreen(c), qBlue(c)};
}

// The contrast of a label's text colour, as the skin left it on the label, with the
// background drawn behind it in the window's picture (a tab's page, a group box or the
// window itself).
double drawnContrast(const QImage& shot, const QLabel* label, const QWidget* window) {
    const QPoint corner = label->mapTo(window, QPoint(1, 1));
    const QRgb background = shot.pixel(corner);
    const QColor text = label->palette().color(label->foregroundRole());
    return contrastRatio(rgb(background), rgb(text.rgb()));
}

// The window colour of the application when the main window is first shown.
class WindowColourAtShow : public QObject {
public:
    QColor colour;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !colour.isValid() &&
            watched->objectName() == QStringLiteral("LumoBaoBaoMain")) {
            colour = QApplication::palette().color(QPalette::Window);
        }
        return false;
    }
};

}  // namespace

class SkinMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyAppStyle(*qApp); }

    void engineExportsItsEntryByNameAndOrdinal() {
        const std::uintptr_t byName = skinEngineExport("SkinH_AttachRes");
        QVERIFY(byName != 0);
        QCOMPARE(skinEngineExport("1"), byName);
        QCOMPARE(skinEngineExport("2"), std::uintptr_t{0});
        QCOMPARE(skinEngineExport("0"), std::uintptr_t{0});
        QCOMPARE(skinEngineExport("skinh_attachres"), std::uintptr_t{0});
        QCOMPARE(skinEngineExport("SkinH_Attach"), std::uintptr_t{0});
        // The engine refuses a block that is not in its format and leaves the look alone.
        const auto attach = reinterpret_cast<SkinAttachResFunction>(byName);
        const Look before = currentLook();
        const unsigned char notOurs[] = "MZ\x90\x00";
        QCOMPARE(attach(notOurs, 4, nullptr, 0, 0, 0), 0);
        QCOMPARE(attach(nullptr, 0, nullptr, 0, 0, 0), 0);
        QVERIFY(currentLook() == before);
    }

    void startSkinIsAppliedBeforeTheWindowShowsAndCounterStartsAtOne() {
        QVERIFY(applySkin(59));  // a look left from before, which the start must replace
        WindowColourAtShow seen;
        qApp->installEventFilter(&seen);
        WindowFixture f;
        qApp->removeEventFilter(&seen);
        QCOMPARE(seen.colour, QColor(0xf7, 0xf2, 0xe8));
        const QPalette p = QApplication::palette();
        QCOMPARE(p.color(QPalette::Window), QColor(0xf7, 0xf2, 0xe8));
        QCOMPARE(p.color(QPalette::Highlight), QColor(0xd9, 0x6b, 0x3f));
        QVERIFY(qApp->styleSheet().contains(q("QPushButton#按钮_起名")));
        auto* menu = f.window->findChild<SkinMenu*>();
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->counter(), 1);
        QVERIFY(f.action("菜单_更换皮肤")->isEnabled());
    }

    void clicksFollowTheCounterRules() {
        WindowFixture f;
        const Look start = currentLook();
        QAction* item = f.action("菜单_更换皮肤");
        auto* status = f.find<QLabel>("状态条1_提示");
        std::vector<Look> looks{Look{}};  // looks[n]: after click n
        for (int click = 1; click <= 79; ++click) {
            item->trigger();
            looks.push_back(currentLook());
            QVERIFY2(status->text().contains(skinName(click)), qPrintable(status->text()));
            QVERIFY(status->text().contains(QString::number(click)));
        }
        QVERIFY(!(looks[1] == start));
        QVERIFY(looks[8] == start);   // the 8th click is the start skin
        QVERIFY(looks[67] == start);  // and so is the 67th
        QVERIFY(looks[51] == looks[56]);
        QVERIFY(!(looks[51] == looks[52]));
        QCOMPARE(skinName(8), q("暖纸"));
        // From the 80th click on nothing changes, not even the status bar.
        const QString lastStatus = status->text();
        for (int click = 80; click <= 90; ++click) {
            item->trigger();
            QVERIFY(currentLook() == looks[79]);
            QCOMPARE(status->text(), lastStatus);
        }
    }

    // The pictures the manual is made of, for the start skin, a dark one and the last one:
    // the labels' text stands out from the window behind it.
    void picturesKeepTheLabelsReadable() {
        const std::pair<int, const char*> skins[] = {
            {kStartSkinEntry, "start"}, {59, "dark"}, {33, "coloured"}, {kSkinCount, "last"}};
        for (const auto& [entry, what] : skins) {
            WindowFixture f;
            QVERIFY(applySkin(entry));
            int checked = 0;
            for (const int page : {0, 2}) {
                f.window->showPage(page);
                QCoreApplication::processEvents();
                const QImage shot = f.window->grab().toImage();
                for (const QLabel* label : f.window->findChildren<QLabel*>()) {
                    if (!label->isVisible() || label->text().isEmpty() ||
                        !label->styleSheet().isEmpty() || label->width() < 8) {
                        continue;  // pictures, empty labels, and labels coloured on purpose
                    }
                    const double contrast = drawnContrast(shot, label, f.window.get());
                    QVERIFY2(contrast >= 4.5,
                             qPrintable(QStringLiteral("%1 (%2), page %3: %4 at %5")
                                            .arg(what, skinName(entry))
                                            .arg(page)
                                            .arg(label->objectName() + label->text())
                                            .arg(contrast)));
                    ++checked;
                }
            }
            QVERIFY2(checked >= 6, what);
            // The palette the picture was drawn with is the skin's.
            const QPalette p = QApplication::palette();
            QVERIFY(contrastRatio(rgb(p.color(QPalette::WindowText).rgb()),
                                  rgb(p.color(QPalette::Window).rgb())) >= 4.5);
        }
    }
};

}  // namespace bn::test

QTEST_MAIN(bn::test::SkinMenuTest)
#include "skin_menu_test.moc"
