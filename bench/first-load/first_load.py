"""First-load JavaScript per exported page.

A page's first load is every script its HTML references (async chunks, the
framework, and the legacy-browser polyfill chunk too, as the HTML names it),
each gzip -9, counted once per page. 1 KB = 1024 bytes.

For the heaviest page the modules that weigh most are read from Turbopack's
own analysis (`next analyze --output`, then `next analyze export --route`):
the compressed size of each module part in the chunks the route loads first
(bootstrap and render groups; the async groups that import() fetches later
are left out).
Those sizes are compressed one module at a time, so they add up to more than
the chunks' real gzip size; they rank, the page figure above is the measure.

With --check it only names the pages over the budget and fails when there is
one: `make test` runs it on the web export.
"""
import argparse
import collections
import gzip
import json
import os
import re
import subprocess
import sys

SCRIPT_TAG = re.compile(r"<script\b[^>]*>", re.I)
SRC = re.compile(r'\bsrc="([^"]+)"')
PACKAGE = re.compile(r"node_modules/((?:@[^/]+/)?[^/]+)")


def page_scripts(html):
    return sorted({m.group(1) for tag in SCRIPT_TAG.findall(html) if (m := SRC.search(tag)) and m.group(1).startswith("/")})


def measure(out_dir):
    sizes = {}

    def gz(src):
        if src not in sizes:
            with open(os.path.join(out_dir, src.lstrip("/")), "rb") as f:
                sizes[src] = len(gzip.compress(f.read(), 9))
        return sizes[src]

    pages = []
    for folder, _, files in os.walk(out_dir):
        if "index.html" not in files or "/_next" in folder:
            continue
        with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
            scripts = page_scripts(f.read())
        route = "/" + os.path.relpath(folder, out_dir).replace(os.sep, "/")
        route = "/" if route == "/." else route
        pages.append((sum(gz(s) for s in scripts), route, len(scripts)))
    pages.sort(key=lambda p: (-p[0], p[1]))
    return pages


def analyze(route, origin, top):
    env = dict(os.environ, NEXT_PUBLIC_SERVICE_ORIGIN=origin, NEXT_TELEMETRY_DISABLED="1")
    subprocess.run(["npx", "next", "analyze", "--output"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lines = subprocess.run(["npx", "next", "analyze", "export", "--route", route], env=env, check=True,
                           capture_output=True, text=True).stdout.splitlines()
    records = [json.loads(line) for line in lines if line.strip()]
    # Async groups are what import() fetches after the first paint: not part of the first load.
    first = {o for r in records if r["type"] == "group" and r["kind"] != "async" for o in r["outputs"]
             if o.startswith("[client-fs]") and o.endswith(".js")}
    by_module = collections.Counter()
    for r in records:
        if r["type"] == "part" and r["filename"] in first:
            path = r["source_path"].replace("[project]/", "")
            m = PACKAGE.search(path)
            by_module[m.group(1) if m else path] += r["compressed_size"]
    return by_module.most_common(top)


def kb(n):
    return n / 1024


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="out")
    ap.add_argument("--budget-kb", type=float, default=250)
    ap.add_argument("--origin", default="http://127.0.0.1:8000")
    ap.add_argument("--no-analyze", action="store_true")
    ap.add_argument("--all", action="store_true", help="print every page")
    ap.add_argument("--table", default="build/first-load-pages.txt", help="where every page's figure is written")
    ap.add_argument("--check", action="store_true", help="only name the pages over the budget, and fail when there is one")
    args = ap.parse_args()
    budget = args.budget_kb * 1024

    pages = measure(args.out)
    if not pages:
        sys.exit("no exported pages under " + args.out)
    over = [p for p in pages if p[0] > budget]
    if args.table:
        os.makedirs(os.path.dirname(args.table) or ".", exist_ok=True)
        with open(args.table, "w", encoding="utf-8") as f:
            for size, route, n in pages:
                f.write(f"{kb(size):7.1f} KB  {'over' if size > budget else 'ok  '}  {route}  ({n} scripts)\n")
    if args.check:
        for size, route, n in over:
            print(f"first-load JavaScript over the {args.budget_kb:g} KB budget: {route} {kb(size):.1f} KB ({n} scripts)")
        heaviest = pages[0]
        print(f"first-load JavaScript of {len(pages)} pages: heaviest {heaviest[1]} {kb(heaviest[0]):.1f} KB, "
              f"median {kb(pages[len(pages) // 2][0]):.1f} KB, budget {args.budget_kb:g} KB (every page: {args.table})")
        sys.exit(1 if over else 0)
    print(f"pages: {len(pages)}, over {args.budget_kb:g} KB: {len(over)} (every page: {args.table})")
    for size, route, n in over:
        print(f"  over budget: {route} {kb(size):.1f} KB")
    print("heaviest pages (first-load JS, gzip -9):")
    for size, route, n in pages[: len(pages) if args.all else 5]:
        print(f"  {route:<40} {kb(size):7.1f} KB  ({n} scripts)")
    median = pages[len(pages) // 2][0]
    print(f"median page: {kb(median):.1f} KB, lightest: {pages[-1][1]} {kb(pages[-1][0]):.1f} KB")

    if not args.no_analyze:
        route = pages[0][1]
        try:
            print(f"heaviest modules of {route} (next analyze, per-module gzip):")
            for name, size in analyze(route, args.origin, 15):
                print(f"  {kb(size):7.1f} KB  {name}")
        except (subprocess.CalledProcessError, OSError, ValueError) as e:
            print(f"  (analysis failed: {e})")

    print(f"first-load ratio heaviest/budget: {pages[0][0] / budget:.2f} (target <= 1.0)")
    print(f"first-load ratio median/budget: {median / budget:.2f} (lower is better)")


if __name__ == "__main__":
    main()
