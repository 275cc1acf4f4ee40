import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "./fake-bridge";
import { revealDataFolder } from "./data-folder";

let shell: FakeShell | undefined;
afterEach(() => {
  shell?.uninstall();
  vi.restoreAllMocks();
});

function onPlatform(userAgent: string) {
  vi.spyOn(navigator, "userAgent", "get").mockReturnValue(userAgent);
  shell = installFakeShell({
    commands: {
      "plugin:path|resolve_directory": ({ directory }: Record<string, unknown>) => (directory === "home" ? "/Users/ana" : "/home/ana/.local/share/ro.lom.erp"),
      "plugin:path|join": ({ paths }: Record<string, unknown>) => (paths as string[]).join("/"),
      "plugin:opener|reveal_item_in_dir": null,
    },
  });
  return shell;
}

const revealed = (s: FakeShell) => s.calls.filter((c) => c.command === "plugin:opener|reveal_item_in_dir").map((c) => c.args.paths);

describe("the data folder shown in the file manager", () => {
  it("is the program's application data folder on Linux, where the window keeps its storage", async () => {
    const s = onPlatform("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15");
    expect(await revealDataFolder()).toBe(true);
    expect(s.calls.find((c) => c.command === "plugin:path|resolve_directory")?.args).toEqual({ directory: "appdata" });
    expect(revealed(s)).toEqual([["/home/ana/.local/share/ro.lom.erp"]]);
  });

  it("is the system web view's folder on macOS", async () => {
    const s = onPlatform("Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15");
    expect(await revealDataFolder()).toBe(true);
    expect(revealed(s)).toEqual([["/Users/ana/Library/WebKit/ro.lom.erp/WebsiteData"]]);
  });

  it("answers false when the shell refuses the reveal", async () => {
    const s = onPlatform("Mozilla/5.0 (X11; Linux x86_64)");
    s.answer("plugin:opener|reveal_item_in_dir", () => {
      throw "Path not found";
    });
    expect(await revealDataFolder()).toBe(false);
  });
});
