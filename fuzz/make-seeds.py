#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target: small valid store files."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def long(v):
    return struct.pack('<i', v)


def int16(v):
    return struct.pack('<h', v)


def record(fmt, name, data):
    return long(fmt) + long(len(name)) + name + long(len(data)) + data


def snapshot(*records):
    return long(-1) + long(len(records)) + b''.join(records)


def tail(name, colour):
    return name.ljust(46, b' ') + struct.pack('<I', colour)


def attachments(snapshot_bytes, files):
    position = len(snapshot_bytes) + 1
    body = b''
    for path, content in files:
        body += long(len(path)) + path + long(len(content)) + content
    return snapshot_bytes + body + long(0) + long(position) + b'Word Format Clip'


def catalogue(names):
    out = b''
    for n in range(100):
        name = names.get(n, b'')
        out += name.ljust(58, b' ') + int16(0) + int16(0) + struct.pack('<I', 0x00FFFFFF)
    return out


def old_catalogue(names):
    return b''.join(names.get(n, b'').ljust(58, b' ') + b'%2d' % n for n in range(100))


def settings(data_folder=b'Default Folder', prog1=b'NotePad'):
    b = bytearray(396)
    b[12:14] = int16(1)
    b[14:270] = data_folder.ljust(256, b' ')
    b[284:286] = int16(1)
    b[290:292] = int16(5)
    b[298:313] = prog1.ljust(15, b' ')
    b[313:328] = b'WordPad/Word'.ljust(15, b' ')
    b[328:343] = b'Unallocated'.ljust(15, b' ')
    b[343:358] = b'Unallocated'.ljust(15, b' ')
    b[358:367] = b'txtdoc   '
    b[374:376] = int16(1)
    return bytes(b)


def bulk(keys, display, strip):
    return int16(len(keys)) + keys + int16(len(display)) + display + int16(strip)


TEMP = b'/dev/shm/rovan-fuzz-attachments'
html = record(0xC001, b'HTML Format', b'Version:0.9\r\n<img src="file:///tmp/x.png">')
# The files of fuzz_datafolder, by their place in its list.
FOLDER_FILES = ['ClipZet.ini', 'Clips.dat', 'Bulk.dat', 'Data/LibNames.dat', 'Data/LastLib.dat',
                'Data/LastLib2.dat', 'Data/Transfer.dat', 'Data/Lib0/GroupNames.dat', 'Data/Lib0/LastGroup.dat',
                'Data/Lib0/Arrange.dat', 'Data/Lib0/Group0.0', 'Data/Lib0/Thumb0.0']


def folder(files, actions):
    out = b''
    for name, content in files.items():
        out += bytes([FOLDER_FILES.index(name)]) + struct.pack('<H', len(content)) + content
    return out + b'\xff' + actions


# Actions of fuzz_datafolder: ">", "<", Next Empty Group, show group, show
# library, Two Groups, chooser, control column, pick, start again.
STEP, BACK, EMPTY, SHOW_GROUP, SHOW_LIBRARY, TWO_GROUPS, CHOOSER, CONTROL, PICK, RESTART = (bytes([n]) for n in range(10))
CLIP = (record(1, b'', b'Stored text\0'), tail(b'Stored text', 0x0000FF00))

SEEDS = {
    'fuzz_clipdata': {
        'text': snapshot(record(1, b'', b'Hello world\0')),
        'empty': snapshot(),
        'plain-text': long(-1) + long(-1) + long(5) + b'typed',
        'earlier-layout': long(2) + long(1) + long(3) + b'ab\0' + long(8) + long(2) + b'BM',
        'html-with-attachment': attachments(snapshot(html), [(TEMP + b'/page_files/image001.png', b'PNG')]),
    },
    'fuzz_description': {
        'text': b'Hello world\r\nsecond line' + tail(b'Hello world', 0x000000FF),
        'placeholder': b'Unable to display this format.' + tail(b'Program Specific Clip', 0x00FFFFFF),
        'no-clip': b'No Clip' + tail(b'Named', 0x0000FF00),
    },
    'fuzz_catalogue': {
        'named': catalogue({0: b'Work', 5: b'z - Group 6', 99: b'Last'}),
        'old-layout': old_catalogue({0: b'Old', 3: b'Three'}),
    },
    'fuzz_onenumber': {
        'two-bytes': int16(7),
        'old-four-bytes': int16(0) + int16(42),
    },
    'fuzz_settings': {
        'defaults': settings(),
        'data-folder': settings(b'/home/user/Clip_Data', b'Caf\xc3\xa9'),
        'windows-1252': settings(b'Default Folder', b'Caf\xe9 au lait 12'),
    },
    'fuzz_bulk': {
        'defaults': bulk(b'{ENTER}{ENTER}', b'ENTER ENTER ', 0),
        'strip': bulk(b'{TAB}', b'TAB ', 1),
    },
    'fuzz_datafolder': {
        'fresh': folder({}, STEP + CHOOSER + b'\x01\x00\x05' + RESTART),
        'group-out-of-range': folder({'Data/Lib0/LastGroup.dat': int16(-2)}, STEP + BACK + CHOOSER + b'\x01\x00\x02'),
        'group-150': folder({'Data/Lib0/LastGroup.dat': int16(150)}, CHOOSER + b'\x03\x00\x07' + EMPTY),
        'library-out-of-range': folder({'Data/LastLib.dat': int16(300), 'Data/LastLib2.dat': int16(-1)},
                                       TWO_GROUPS + b'\x01' + SHOW_LIBRARY + b'\x01\x05\x00\x03\x00' + PICK + b'\x00'),
        'named-with-clip': folder({'Data/Lib0/GroupNames.dat': catalogue({0: b'Work', 1: b'Home'}),
                                   'Data/Lib0/Group0.0': snapshot(CLIP[0]), 'Data/Lib0/Thumb0.0': CLIP[1],
                                   'ClipZet.ini': settings()},
                                  STEP + SHOW_GROUP + b'\x00\x01\x00' + CHOOSER + b'\x01\x01\x00\x02' + PICK + b'\x00' + RESTART),
        'journal': folder({'Data/Transfer.dat': b'R\tLib0/Group0.0\tLib0/Group0.1\nD\tLib0/Thumb0.0\n',
                           'Data/Lib0/Arrange.dat': int16(0) + int16(5)}, CONTROL + b'\x01' + STEP),
    },
    'fuzz_attachments': {
        'inside': attachments(snapshot(html), [(TEMP + b'/page_files/image001.png', b'PNG'),
                                               (TEMP + b'/page_files/filelist.xml', b'<xml/>')]),
        'outside': attachments(snapshot(html), [(TEMP + b'/../outside.txt', b'no'), (b'relative.txt', b'no')]),
    },
}

for target, files in SEEDS.items():
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    for name, content in files.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(content)
