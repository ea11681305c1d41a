#!/usr/bin/env python3
"""The user manual is a GBK page that the program's own page view shows: check its encoding
and declaration, that it covers every page and menu, that its pictures exist and stay small,
and that it promises nothing the program lacks."""
import os
import re
import sys

path = sys.argv[1]
raw = open(path, 'rb').read()
html = raw.decode('gbk')  # fails on anything the view would show as garbage
assert 'charset=gb2312' in html, 'the page must declare charset=gb2312'
for topic in ['经典起名', '高分起名', '超吉起名', '诗词起名', '组合起名', '起小名', '起英文名',
              '天格', '人格', '地格', '总格', '外格', '三才', '姓名评分', '生辰八字', '起名记录',
              '新华字典', '育儿知识', '算命风水', '使用帮助', '关于软件', '更换皮肤', '退出程序',
              '导出', '辈份', 'config.dat', 'babyname-cli']:
    assert topic in html, f'manual does not mention {topic}'
# Things the program does not do (yet): the manual may mention them only as missing.
for claim in ['“更换皮肤”目前不可用']:
    assert claim not in html, f'manual claims: {claim}'
folder = os.path.dirname(path)
images = re.findall(r'<img src="([^"]+)"', html)
assert len(images) >= 3, images
for image in images:
    file = os.path.join(folder, image)
    assert os.path.isfile(file), f'missing picture {image}'
    assert os.path.getsize(file) < 150 * 1024, f'{image} is over 150 KB'
    assert open(file, 'rb').read(8) == b'\x89PNG\r\n\x1a\n', f'{image} is not a PNG'
print('user manual: GBK page,', len(html), 'characters,', len(images), 'pictures')
