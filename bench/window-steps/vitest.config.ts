import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The user-steps benchmark: the program's window and Chromium, over the same local
// server and stand-in service the browser tests use.
export default defineConfig({
  root: fileURLToPath(new URL("../..", import.meta.url)),
  resolve: { alias: { "@": fileURLToPath(new URL("../..", import.meta.url)) } },
  test: {
    environment: "node",
    include: ["bench/window-steps/*.bench-run.ts"],
    globalSetup: ["./e2e/support/global-setup.ts"],
    testTimeout: 1_800_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
