import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell } from "@/lib/desktop/fake-bridge";
import { getRecaptchaToken, resetRecaptchaLoader } from "./recaptcha";

function captchaScripts(): HTMLScriptElement[] {
  return [...document.head.querySelectorAll<HTMLScriptElement>('script[src*="recaptcha"]')];
}

beforeEach(() => {
  resetRecaptchaLoader();
  captchaScripts().forEach((s) => s.remove());
  delete window.grecaptcha;
});

afterEach(() => {
  vi.useRealTimers();
});

describe("invisible captcha token", () => {
  it("is never asked for inside the desktop program, nor without a site key", async () => {
    expect(await getRecaptchaToken("", "login", false)).toBeUndefined();
    const shell = installFakeShell();
    try {
      expect(await getRecaptchaToken("site-key", "login", false)).toBeUndefined();
    } finally {
      shell.uninstall();
    }
    expect(captchaScripts()).toHaveLength(0);
  });

  it("gives up after 6 seconds when the captcha service does not answer", async () => {
    vi.useFakeTimers();
    let settled = false;
    const pending = getRecaptchaToken("site-key", "login", false).then((token) => {
      settled = true;
      return token;
    });
    await vi.advanceTimersByTimeAsync(5_999);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await expect(pending).resolves.toBeUndefined();
  });

  it("loads the script once per kind and asks it for a token for the action", async () => {
    const execute = vi.fn(async () => "tok-123");
    window.grecaptcha = { ready: (cb) => cb(), execute, enterprise: { ready: (cb) => cb(), execute: vi.fn(async () => "ent-1") } };
    const first = getRecaptchaToken("site-key", "login", false);
    const [script] = captchaScripts();
    expect(script.src).toBe("https://www.google.com/recaptcha/api.js?render=site-key");
    script.onload?.(new Event("load"));
    await expect(first).resolves.toBe("tok-123");
    expect(execute).toHaveBeenCalledWith("site-key", { action: "login" });

    await expect(getRecaptchaToken("site-key", "register", false)).resolves.toBe("tok-123");
    expect(captchaScripts()).toHaveLength(1);

    const enterprise = getRecaptchaToken("site-key", "login", true);
    const loaded = captchaScripts().find((s) => s.src.includes("enterprise.js"))!;
    loaded.onload?.(new Event("load"));
    await expect(enterprise).resolves.toBe("ent-1");
  });

  it("answers none when the script fails to load, and tries again next time", async () => {
    const first = getRecaptchaToken("site-key", "login", false);
    captchaScripts()[0].onerror?.(new Event("error"));
    await expect(first).resolves.toBeUndefined();
    expect(captchaScripts()).toHaveLength(0);
    const second = getRecaptchaToken("site-key", "login", false);
    expect(captchaScripts()).toHaveLength(1);
    captchaScripts()[0].onerror?.(new Event("error"));
    await expect(second).resolves.toBeUndefined();
  });
});
