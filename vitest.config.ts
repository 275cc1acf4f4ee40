import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

export default defineConfig({
  resolve: { alias: { "@": fileURLToPath(new URL(".", import.meta.url)) } },
  esbuild: { jsx: "automatic" },
  test: {
    environment: "jsdom",
    globals: true,
    setupFiles: ["./vitest.setup.ts"],
    // Room for the form tests that type many fields on a busy machine.
    testTimeout: 20_000,
    include: ["{app,components,lib,tools}/**/*.test.{ts,tsx}"],
    exclude: ["node_modules", "out", "build", "desktop", "e2e"],
  },
});
