import { isDesktopShell } from "@/lib/desktop/bridge";

/** The sign-in never waits longer than this for the captcha service. */
export const RECAPTCHA_TIMEOUT_MS = 6000;

type Grecaptcha = {
  ready(callback: () => void): void;
  execute(siteKey: string, options: { action: string }): Promise<string>;
};

declare global {
  interface Window {
    grecaptcha?: Grecaptcha & { enterprise?: Grecaptcha };
  }
}

const loads = new Map<"standard" | "enterprise", Promise<boolean>>();

function scriptUrl(siteKey: string, enterprise: boolean): string {
  const file = enterprise ? "enterprise.js" : "api.js";
  return `https://www.google.com/recaptcha/${file}?render=${encodeURIComponent(siteKey)}`;
}

/** Loads the captcha script once per kind; a failed load answers false and may be tried again. */
function loadScript(siteKey: string, enterprise: boolean): Promise<boolean> {
  const kind = enterprise ? "enterprise" : "standard";
  const known = loads.get(kind);
  if (known) return known;
  const pending = new Promise<boolean>((resolve) => {
    const script = document.createElement("script");
    script.src = scriptUrl(siteKey, enterprise);
    script.async = true;
    script.defer = true;
    script.onload = () => resolve(true);
    script.onerror = () => {
      loads.delete(kind);
      script.remove();
      resolve(false);
    };
    document.head.appendChild(script);
  });
  loads.set(kind, pending);
  return pending;
}

function api(enterprise: boolean): Grecaptcha | undefined {
  const g = window.grecaptcha;
  return enterprise ? g?.enterprise : g;
}

async function requestToken(siteKey: string, action: string, enterprise: boolean): Promise<string | undefined> {
  if (!(await loadScript(siteKey, enterprise))) return undefined;
  const grecaptcha = api(enterprise);
  if (!grecaptcha) return undefined;
  await new Promise<void>((resolve) => grecaptcha.ready(resolve));
  const token = await grecaptcha.execute(siteKey, { action });
  return typeof token === "string" && token ? token : undefined;
}

/**
 * An invisible captcha token for the action, or none: never inside the desktop program, never
 * without a site key, none on any error, and none after 6 s at the latest.
 */
export async function getRecaptchaToken(
  siteKey: string | null | undefined,
  action: string,
  enterprise: boolean,
): Promise<string | undefined> {
  if (isDesktopShell() || !siteKey || typeof window === "undefined") return undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<undefined>((resolve) => {
    timer = setTimeout(() => resolve(undefined), RECAPTCHA_TIMEOUT_MS);
  });
  try {
    return await Promise.race([requestToken(siteKey, action, enterprise).catch(() => undefined), timeout]);
  } finally {
    clearTimeout(timer);
  }
}

/** Forgets loaded scripts (tests). */
export function resetRecaptchaLoader(): void {
  loads.clear();
}
