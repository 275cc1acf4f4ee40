import { readFileSync } from "node:fs";
import { relative } from "node:path";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import { BaseSequencer, type TestSpecification } from "vitest/node";

const root = fileURLToPath(new URL(".", import.meta.url));

/**
 * The files longest first, by their known durations (scripts/e2e-durations.tsv; one not there counts
 * a minute): a group's long walk starts at once and the short files fill the time beside it.
 */
class LongestFirst extends BaseSequencer {
  async sort(files: TestSpecification[]): Promise<TestSpecification[]> {
    const known = new Map<string, number>();
    for (const line of readFileSync(`${root}scripts/e2e-durations.tsv`, "utf8").split("\n")) {
      const [seconds, file] = line.split("\t");
      if (file) known.set(file.trim(), Number(seconds));
    }
    const took = (spec: TestSpecification) => known.get(relative(root, spec.moduleId)) ?? 60;
    return [...files].sort((a, b) => took(b) - took(a));
  }
}

// Browser tests: a real Chromium (Debian's) driven by playwright-core against the
// program's own local server and the stand-in ERP service; window tests: the real
// program driven through WebKitWebDriver (e2e/support/desktop-window.ts).
export default defineConfig({
  resolve: { alias: { "@": root } },
  // Groups of files run at once (scripts/e2e-groups.sh) keep their caches apart.
  ...(process.env.LOM_E2E_CACHE_DIR ? { cacheDir: process.env.LOM_E2E_CACHE_DIR } : {}),
  test: {
    environment: "node",
    include: ["e2e/**/*.e2e.ts"],
    globalSetup: ["./e2e/support/global-setup.ts"],
    testTimeout: 60_000,
    hookTimeout: 120_000,
    fileParallelism: false,
    sequence: { sequencer: LongestFirst },
    // The page walk lends each of its signed-in browsers to one visit at a time (13 in all).
    maxConcurrency: 13,
  },
});
