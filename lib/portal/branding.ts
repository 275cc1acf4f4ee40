import type { PortalBranding } from "@/lib/api/portal-branding";

export const DEFAULT_BRAND_COLOR = "#4f46e5";
export const DEFAULT_PORTAL_NAME = "Portal clienți";
export const DEFAULT_WELCOME = "Acces clienți la facturi, contracte și documente";

/**
 * The brand colour as a six-digit hex colour, the only form the page uses (the gradient adds an
 * alpha to it); anything else from the service falls back to the default.
 */
export function brandColor(value: string | null | undefined): string {
  const text = (value ?? "").trim();
  if (/^#[0-9a-f]{6}$/i.test(text)) return text.toLowerCase();
  if (/^#[0-9a-f]{3}$/i.test(text)) return `#${[...text.slice(1)].map((c) => c + c).join("")}`.toLowerCase();
  return DEFAULT_BRAND_COLOR;
}

export interface BrandingView {
  color: string;
  name: string;
  welcome: string;
  initial: string;
  background: string;
}

export function brandingView(b: PortalBranding): BrandingView {
  const color = brandColor(b.brand_color);
  const name = b.display_name?.trim() || DEFAULT_PORTAL_NAME;
  return {
    color,
    name,
    welcome: b.welcome_message?.trim() || DEFAULT_WELCOME,
    initial: name.charAt(0).toUpperCase(),
    // About 8 % of the brand colour fading into the page's grey.
    background: `linear-gradient(135deg, ${color}14, #f8fafc)`,
  };
}
