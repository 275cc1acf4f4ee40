import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Browser tests: a real Chromium (Debian's) driven by playwright-core against the
// program's own local server and the stand-in ERP service; window tests: the real
// program driven through WebKitWebDriver (e2e/support/desktop-window.ts).
export default defineConfig({
  resolve: { alias: { "@": fileURLToPath(new URL(".", import.meta.url)) } },
  // Groups of files run at once (scripts/e2e-groups.sh) keep their caches apart.
  ...(process.env.LOM_E2E_CACHE_DIR ? { cacheDir: process.env.LOM_E2E_CACHE_DIR } : {}),
  test: {
    environment: "node",
    include: ["e2e/**/*.e2e.ts"],
    globalSetup: ["./e2e/support/global-setup.ts"],
    testTimeout: 60_000,
    hookTimeout: 120_000,
    fileParallelism: false,
    // The page walk lends each of its signed-in browsers to one visit at a time (13 in all).
    maxConcurrency: 13,
  },
});
