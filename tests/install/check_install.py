"""Installs the build into a temporary DESTDIR and checks what a user gets: the files, the desktop
entry, the icons, the manual page, and the programs finding their store when installed where they
cannot write.

usage: check_install.py CMAKE BUILD_DIR SOURCE_DIR GUI(0|1)
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

cmake, build, source, gui = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "1"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(args, env=None, user=None, timeout=60):
    """Runs args; as root with user set, as that uid and gid instead."""
    preexec = None
    if user is not None:
        def preexec():
            os.setgid(user)
            os.setuid(user)
    try:
        return subprocess.run(args, env=env, preexec_fn=preexec, timeout=timeout,
                              capture_output=True, text=True)
    except subprocess.TimeoutExpired as e:
        return subprocess.CompletedProcess(args, None, "", f"timed out after {timeout} s")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


root = tempfile.mkdtemp(prefix="vantoric-install-")
try:
    os.chmod(root, 0o755)
    dest = os.path.join(root, "dest")
    usr = dest + "/usr"
    done = run([cmake, "--install", build, "--prefix", "/usr"],
               env=dict(os.environ, DESTDIR=dest), timeout=300)
    check(done.returncode == 0, "cmake --install failed:\n" + done.stdout + done.stderr)

    sizes = [16, 22, 24, 32, 48, 64, 128, 256]
    expected = {"bin/vantoric-cli", "share/man/man1/vantoric-cli.1", "share/doc/vantoric/README.md"}
    if gui:
        expected |= {"bin/vantoric", "share/applications/vantoric.desktop"}
        expected |= {f"share/icons/hicolor/{s}x{s}/apps/vantoric.png" for s in sizes}
    installed = set()
    for folder, _, files in os.walk(dest):
        for name in files:
            installed.add(os.path.relpath(os.path.join(folder, name), usr))
    check(installed == expected, f"installed files differ: missing {sorted(expected - installed)},"
                                 f" unexpected {sorted(installed - expected)}")

    for program in ["vantoric-cli"] + (["vantoric"] if gui else []):
        check(os.access(f"{usr}/bin/{program}", os.X_OK), f"{program} is not executable")
    with open(f"{source}/README.md", "rb") as a, open(f"{usr}/share/doc/vantoric/README.md", "rb") as b:
        check(a.read() == b.read(), "installed README differs from the source's")

    if shutil.which("groff"):
        man = run(["groff", "-t", "-man", "-ww", "-z", "-K", "utf8", "-Tutf8",
                   f"{usr}/share/man/man1/vantoric-cli.1"])
        check(man.returncode == 0 and man.stderr == "", "manual page warnings:\n" + man.stderr)

    if gui:
        for s in sizes:
            path = f"{usr}/share/icons/hicolor/{s}x{s}/apps/vantoric.png"
            check(png_size(path) == (s, s), f"{path}: not a {s}x{s} PNG")
        desktop = f"{usr}/share/applications/vantoric.desktop"
        entry = desktop_entry(desktop)
        check(entry.get("Exec") == "vantoric" and entry.get("Icon") == "vantoric"
              and entry.get("Type") == "Application" and entry.get("Categories")
              and entry.get("Name")
              and any("\u4e00" <= c <= "\u9fff" for c in entry.get("Name[zh_CN]", "")),
              f"desktop entry lacks a key: {entry}")
        if shutil.which("desktop-file-validate"):
            valid = run(["desktop-file-validate", desktop])
            check(valid.returncode == 0 and valid.stdout + valid.stderr == "",
                  "desktop-file-validate:\n" + valid.stdout + valid.stderr)
        else:
            print("desktop-file-validate not installed: the entry was checked by its keys only")

    # Where the installed programs keep the store. The bin folder of the install is writable
    # here, so beside the program, as in a build folder.
    cli = f"{usr}/bin/vantoric-cli"
    env = dict(os.environ, XDG_DATA_HOME=f"{root}/xdg", QT_QPA_PLATFORM="offscreen")
    helped = run([cli, "--help"], env=env)
    check(helped.returncode == 0 and helped.stdout.endswith(f"store file: {usr}/bin/DerevadEzor\n"),
          "help in a writable folder:\n" + helped.stdout)

    # Installed read-only, as under /usr: the user's data folder. Root can write anywhere, so as
    # root the programs run as nobody; otherwise the bin folder is made read-only.
    user = 65534 if os.geteuid() == 0 else None
    os.chmod(f"{usr}/bin", 0o555)
    for xdg in ("xdg", "xdg-gui"):
        os.mkdir(f"{root}/{xdg}")
        if user is not None:
            os.chown(f"{root}/{xdg}", user, user)
    store = f"{root}/xdg/Vantoric/DerevadEzor"
    helped = run([cli, "--help"], env=env, user=user)
    check(helped.returncode == 0 and helped.stdout.endswith(f"store file: {store}\n"),
          "help when installed read-only:\n" + helped.stdout + helped.stderr)
    check(run([cli, "list", "ssq"], env=env, user=user).returncode == 1,
          "list worked before there was a store")
    made = run([cli, "init"], env=env, user=user)
    check(made.returncode == 0 and os.path.isfile(store), "init did not write " + store)
    listed = run([cli, "list", "ssq"], env=env, user=user)
    check(listed.returncode == 0 and listed.stdout.startswith("期数\t"), "list after init failed")
    check(not os.path.exists(f"{usr}/bin/DerevadEzor"), "a store appeared in the read-only bin")

    if gui:
        # First start: the store is made in the data folder, and no message box stops the start
        # (one would block until the timeout).
        gui_env = dict(env, XDG_DATA_HOME=f"{root}/xdg-gui")
        started = run([f"{usr}/bin/vantoric", "--startup-time"], env=gui_env, user=user)
        gui_store = f"{root}/xdg-gui/Vantoric/DerevadEzor"
        check(started.returncode == 0 and "window shown after" in started.stderr,
              "vantoric did not start:\n" + started.stderr)
        check(os.path.isfile(gui_store) and open(gui_store, "rb").read() == open(store, "rb").read(),
              "first start did not make the first store in the data folder")
    os.chmod(f"{usr}/bin", 0o755)
finally:
    shutil.rmtree(root, ignore_errors=True)

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
