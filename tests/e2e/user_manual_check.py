#!/usr/bin/env python3
"""The user manual opens in browsers only as quoted-printable or base64 MHTML with CRLF line
ends; check that form and that it covers what the program offers."""
import email
import sys

path = sys.argv[1]
raw = open(path, 'rb').read()
assert b'\n' not in raw.replace(b'\r\n', b''), 'bare LF line ends make browsers show nothing'
message = email.message_from_bytes(raw)
assert message.get_content_type() == 'multipart/related', message.get_content_type()
parts = [p for p in message.walk() if p.get_content_type() == 'text/html']
assert len(parts) == 1, f'{len(parts)} html parts'
assert parts[0]['Content-Transfer-Encoding'].lower() in ('quoted-printable', 'base64')
html = parts[0].get_payload(decode=True).decode(parts[0].get_content_charset() or 'utf-8')
for topic in ['经典起名', '高分起名', '超吉起名', '诗词起名', '组合起名', '起小名', '起英文名',
              '天格', '人格', '地格', '总格', '外格', '三才', '姓名评分', '生辰八字', '起名记录',
              '新华字典', 'config.dat']:
    assert topic in html, f'manual does not mention {topic}'
print('user manual: MHTML with one html part,', len(html), 'characters')
