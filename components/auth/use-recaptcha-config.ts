"use client";

import { useQuery } from "@tanstack/react-query";
import { authApi, type RecaptchaConfig } from "@/lib/api/auth";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { getRecaptchaToken } from "./recaptcha";

export function useRecaptchaConfig() {
  return useQuery({
    queryKey: ["recaptcha-config"],
    queryFn: authApi.recaptchaConfig,
    staleTime: 600_000,
    retry: false,
  });
}

/** The captcha is shown and used only in a browser, when the service has it on. */
export function captchaActive(config: RecaptchaConfig | undefined): config is RecaptchaConfig {
  return Boolean(config?.enabled) && !isDesktopShell();
}

export async function captchaTokenFor(config: RecaptchaConfig | undefined, action: string): Promise<string | undefined> {
  if (!captchaActive(config)) return undefined;
  return getRecaptchaToken(config.site_key, action, config.enterprise ?? false);
}
