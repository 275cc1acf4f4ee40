import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "./fake-bridge";
import { isIosShell, isMobileShell } from "./mobile-shell";

let shell: FakeShell | null = null;
afterEach(() => {
  shell?.uninstall();
  shell = null;
  vi.unstubAllGlobals();
});

function device(userAgent: string, maxTouchPoints: number) {
  vi.stubGlobal("navigator", { ...navigator, userAgent, maxTouchPoints });
}

describe("mobile shell detection", () => {
  it.each([
    ["the Windows desktop program", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Edg/120", 0, false, false],
    ["a Windows tablet", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Edg/120", 5, false, false],
    ["a Mac without touch", "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", 0, false, false],
    ["an iPad that reports a Mac", "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", 5, true, true],
    ["an iPhone", "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", 5, true, true],
    ["Linux without touch", "Mozilla/5.0 (X11; Linux x86_64)", 0, false, false],
    ["an Android phone", "Mozilla/5.0 (Linux; Android 14; Pixel 8)", 5, true, false],
  ])("%s", (_label, ua, touch, mobile, ios) => {
    shell = installFakeShell();
    device(ua, touch);
    expect(isMobileShell()).toBe(mobile);
    expect(isIosShell()).toBe(ios);
  });

  it("is never a mobile shell outside the shell", () => {
    device("Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", 5);
    expect(isMobileShell()).toBe(false);
    expect(isIosShell()).toBe(false);
  });
});
