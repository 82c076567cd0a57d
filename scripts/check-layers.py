#!/usr/bin/env python3
"""Fails when a folder includes a header of a layer above it or beside it.

Layers, lowest first: platform, zk/controls, zk/print, zk/data, frame, then
admin, catalog, circulation and lookup side by side, then app. connpick stands on
platform alone. A header of another folder is included with its folder's
prefix ("frame/FormBase.h"); platform headers by their subfolder
("db/Connection.h").
"""
import os
import re
import sys

PROJECT = ["zk/controls", "zk/print", "zk/data", "frame", "admin", "catalog", "circulation", "lookup", "app", "connpick"]
ALLOWED = {
    "platform": set(),
    "zk/controls": set(),
    "zk/print": {"zk/controls"},
    "zk/data": {"zk/controls", "zk/print"},
    "frame": {"zk/controls", "zk/print", "zk/data"},
    "admin": {"zk/controls", "zk/print", "zk/data", "frame"},
    "catalog": {"zk/controls", "zk/print", "zk/data", "frame"},
    "circulation": {"zk/controls", "zk/print", "zk/data", "frame"},
    "lookup": {"zk/controls", "zk/print", "zk/data", "frame"},
    "app": {"zk/controls", "zk/print", "zk/data", "frame", "admin", "catalog", "circulation", "lookup"},
    "connpick": set(),
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of_header(path):
    for layer in PROJECT:
        if path.startswith(layer + "/"):
            return layer
    return None


def main(root):
    faults = []
    for folder, allowed in ALLOWED.items():
        base = os.path.join(root, folder)
        for here, _, files in os.walk(base):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                source = os.path.join(here, name)
                with open(source, encoding="utf-8") as f:
                    text = f.read()
                for header in INCLUDE.findall(text):
                    layer = layer_of_header(header)
                    if layer and layer != folder and layer not in allowed:
                        faults.append(f"{os.path.relpath(source, root)}: includes {header} ({layer} is not below {folder})")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} layering fault(s)" if faults else "layers hold")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
