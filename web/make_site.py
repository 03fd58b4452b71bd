"""Makes the site folder of the web game: only what a web server needs to hold.

    make_site.py APP_DIR WEB_DIR SITE_DIR ICON_192 ICON_512

From APP_DIR (the link's output) the page, its script, the wasm and the data; from WEB_DIR the
offline worker and the app manifest. The build's id (a hash of the files) names the offline cache
and is written into the page and the worker, with the unpacked size of each file for the loading
bar. Every file also gets a gzip copy and, when brotli is at hand, a brotli one (NAME.gz, NAME.br)
for servers that send precompressed files by Accept-Encoding.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

GAME_FILES = ['cooravel.html', 'cooravel.js', 'cooravel.wasm', 'cooravel.data']


def brotli_packer():
    try:
        import brotli  # Debian's python3-brotli
        return lambda data: brotli.compress(data, quality=11)
    except ImportError:
        pass
    if shutil.which('brotli'):
        return lambda data: subprocess.run(['brotli', '-c', '-q', '11'], input=data, check=True,
                                           stdout=subprocess.PIPE).stdout
    return None


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Written beside and moved, so a server never sends a file half written.
    with open(path + '.part', 'wb') as f:
        f.write(data)
    os.replace(path + '.part', path)


def main():
    app, web, site, icon192, icon512 = sys.argv[1:6]
    shutil.rmtree(site, ignore_errors=True)
    files = {}
    for name in GAME_FILES:
        with open(os.path.join(app, name), 'rb') as f:
            files[name] = f.read()
    for name, source in (('icons/icon-192.png', icon192), ('icons/icon-512.png', icon512)):
        with open(source, 'rb') as f:
            files[name] = f.read()
    with open(os.path.join(web, 'manifest.webmanifest'), 'rb') as f:
        files['manifest.webmanifest'] = f.read()

    digest = hashlib.sha256()
    for name in sorted(files):
        digest.update(name.encode() + b'\0' + files[name])
    with open(os.path.join(web, 'offline_worker.js'), 'rb') as f:
        digest.update(f.read())
    build = digest.hexdigest()[:16]

    sizes = {name: len(files[name]) for name in ('cooravel.js', 'cooravel.wasm', 'cooravel.data')}
    page = files['cooravel.html'].decode('utf-8')
    for key, value in (('@COORAVEL_BUILD@', build), ('@COORAVEL_SIZES@', json.dumps(sizes, sort_keys=True))):
        if key not in page:
            sys.exit('make_site.py: the page has no ' + key)
        page = page.replace(key, value)
    files['cooravel.html'] = page.encode('utf-8')
    with open(os.path.join(web, 'offline_worker.js'), 'rb') as f:
        worker = f.read().decode('utf-8')
    files['offline_worker.js'] = worker.replace('@COORAVEL_BUILD@', build).encode('utf-8')

    pack_brotli = brotli_packer()
    for name, data in files.items():
        path = os.path.join(site, name)
        write(path, data)
        if name.endswith('.png'):
            continue  # already packed
        write(path + '.gz', gzip.compress(data, 9, mtime=0))
        if pack_brotli:
            write(path + '.br', pack_brotli(data))
    print('web site: %s (build %s)' % (site, build))


if __name__ == '__main__':
    main()
