#!/usr/bin/env bash
# The Debian package as a player gets it: CPack makes it from this build, dpkg -x unpacks
# it into a scratch root (no root rights, nothing touches the system), and the unpacked
# game draws its first frame headless, reading its content from beside itself. Then, as a new
# player with a fresh HOME and no settings file, it passes the identity check against the
# services it starts for itself and reaches the start screen; nothing it started outlives it,
# whether it quits or is killed.
# usage: package_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL $1"
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/pkg/cooravel_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package was made: $(tail -5 "$work/cpack.log")"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libcurl4 fonts-wqy-microhei; do
  [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
done

dpkg -x "$deb" "$work/root" || fail "dpkg -x could not unpack $deb"
game="$work/root/usr/bin/cooravel"
for f in "$game" "$work/root/usr/bin/cooravel-services" \
  "$work/root/usr/share/applications/cooravel.desktop" \
  "$work/root/usr/share/icons/hicolor/256x256/apps/cooravel.png" \
  "$work/root/usr/share/cooravel/content/feeding/levels.json"; do
  [ -e "$f" ] || fail "the package lacks ${f#"$work/root"}"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/root/usr/share/applications/cooravel.desktop" || fail "the desktop entry is not valid"
fi

log=$("$game" --verbose --data-dir "$work/data" --screenshot "$work/first.png" --size 108x192 2>&1) ||
  fail "the installed game did not draw its first frame: ${log:0:400}"
grep -qx "\[info\] content from $work/root/usr/share/cooravel/content" <<<"$log" ||
  fail "the installed game does not read its own content: $(grep 'content from' <<<"$log")"
[ -s "$work/first.png" ] || fail "no first frame was written"

# The README's adult, typed as a player types: the name field has focus when the form shows.
mkdir -p "$work/home"
python3 - "$game" "$work" <<'PY' || fail "the unpacked game did not get a new player in"
import json, os, subprocess, sys, time
game, work = sys.argv[1:3]
root = os.path.join(work, "root")
env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
env["HOME"] = os.path.join(work, "home")

def ours():
    """Processes running a program from the unpacked package."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink(f"/proc/{pid}/exe").startswith(root + "/"):
                found.append(int(pid))
        except OSError:
            pass  # gone, a zombie, or not ours to read
    return found

def start():
    return subprocess.Popen([game, "--headless", "--driver"], env=env, cwd=work, text=True,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(os.path.join(work, "game.log"), "a"))

def ask(p, request):
    p.stdin.write(json.dumps(request) + "\n")
    p.stdin.flush()
    answer = json.loads(p.stdout.readline())
    if not answer.get("ok"):
        sys.exit(f"FAIL {request} -> {answer}")
    return answer

def wait_for_panel(p, scene, panel, seconds=15):
    # The reply comes in real time while frames are stepped: give it a moment between frames. The
    # scene's panels open over its first frames, so the panel is waited for, not only the scene.
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        state = ask(p, {"op": "state"})
        if state["scene"] == scene and panel in state["panels"]:
            return state
        ask(p, {"op": "step", "frames": 2})
        time.sleep(0.005)
    sys.exit(f"FAIL never reached {panel} in {scene}: {state['scene']} {state['panels']}, "
             f"log: {ask(p, {'op': 'log'})['lines'][-5:]}")

began = time.monotonic()
p = start()
ask(p, {"op": "step", "seconds": 3.2})
state = ask(p, {"op": "state"})
if state["focus"] != "IDVerificantion/Screen/Form/NameInput":
    sys.exit(f"FAIL the name field has no focus when the form shows: {state['focus']}")
ask(p, {"op": "text", "text": "测试"})
ask(p, {"op": "key", "key": "Tab", "action": "press"})
ask(p, {"op": "text", "text": "110105199003071239"})
ask(p, {"op": "key", "key": "Return", "action": "press"})
wait_for_panel(p, "Scene1", "StartScreen")
services = [pid for pid in ours() if pid != p.pid]
if len(services) != 1:
    sys.exit(f"FAIL {len(services)} services running beside the game, not one: {services}")
ask(p, {"op": "quit"})
p.wait(timeout=10)
if not os.path.exists(os.path.join(env["HOME"], ".local/share/cooravel/certs/ca.pem")):
    sys.exit("FAIL no certificate authority in the data folder")
if ours():
    sys.exit(f"FAIL still running after the game quit: {ours()}")

# Killed outright, the game cannot stop them: they see their pipe close and stop by themselves.
p = start()
ask(p, {"op": "step", "frames": 1})
services = [pid for pid in ours() if pid != p.pid]
if len(services) != 1:
    sys.exit(f"FAIL {len(services)} services running beside the second game, not one")
p.kill()
p.wait(timeout=10)
deadline = time.monotonic() + 5
while ours() and time.monotonic() < deadline:
    time.sleep(0.02)
if ours():
    sys.exit(f"FAIL still running 5 s after the game was killed: {ours()}")
# A settings file that names a server wins: the game asks it and starts nothing of its own.
config = os.path.join(work, "servers.json")
with open(config, "w") as f:
    f.write('{"identity_server": "http://127.0.0.1:9", "time_server": "http://127.0.0.1:9"}')
p = subprocess.Popen([game, "--headless", "--driver", "--config", config], env=env, cwd=work, text=True,
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
ask(p, {"op": "step", "frames": 1})
if [pid for pid in ours() if pid != p.pid]:
    sys.exit("FAIL services started although the settings name a server")
ask(p, {"op": "quit"})
p.wait(timeout=10)
# Without its services (and no settings), the form says there is no server instead of a network error.
os.rename(os.path.join(root, "usr/bin/cooravel-services"), os.path.join(work, "services-aside"))
env["HOME"] = os.path.join(work, "home2")
p = start()
ask(p, {"op": "step", "seconds": 3.2})
ask(p, {"op": "text", "text": "测试"})
ask(p, {"op": "key", "key": "Tab", "action": "press"})
ask(p, {"op": "text", "text": "110105199003071239"})
ask(p, {"op": "key", "key": "Return", "action": "press"})
shown = ""
deadline = time.monotonic() + 10
while time.monotonic() < deadline and shown in ("", "正在验证，请稍候…"):
    ask(p, {"op": "step", "frames": 2})
    time.sleep(0.005)
    def find(o):
        if o.get("path") == "IDVerificantion/Screen/Form/ErrorTxt":
            return o.get("text", "") if o.get("visible") else ""
        return next((t for t in map(find, o.get("children", [])) if t is not None), None)
    shown = next((t for t in map(find, ask(p, {"op": "tree"})["objects"]) if t is not None), "")
if shown != "未设置服务器，本机服务也未能启动":
    sys.exit(f"FAIL without its services the form said {shown!r}")
ask(p, {"op": "quit"})
p.wait(timeout=10)
print(f"a new player reached the start screen; nothing left running ({time.monotonic() - began:.1f} s)")
PY
echo "ok $(basename "$deb")"
