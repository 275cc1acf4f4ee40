/** Pages of the portal shown without its header and guard. */
export const BARE_PORTAL_PATHS = ["/portal/login", "/portal/setup-password"];

const trimmed = (path: string) => (path.length > 1 ? path.replace(/\/+$/, "") : path);

export function isBarePortalPath(path: string): boolean {
  const p = trimmed(path);
  return BARE_PORTAL_PATHS.some((bare) => p === bare || p.startsWith(`${bare}/`));
}

/** What the portal layout does on a path: show it bare, send a visitor without a token to sign in, or guard it. */
export function portalLayoutMode(path: string, hasToken: boolean): "bare" | "to-login" | "signed-in" {
  if (isBarePortalPath(path)) return "bare";
  return hasToken ? "signed-in" : "to-login";
}

export const portalNav: { href: string; label: string }[] = [
  { href: "/portal", label: "Acasă" },
  { href: "/portal/facturi", label: "Facturi" },
  { href: "/portal/contracte", label: "Contracte" },
  { href: "/portal/oferte", label: "Oferte" },
  { href: "/portal/plati", label: "Plăți" },
  { href: "/portal/profil", label: "Profil" },
];

/** "Acasă" is active on /portal only; the others on their path and below. */
export function isPortalNavActive(href: string, path: string): boolean {
  const p = trimmed(path);
  if (href === "/portal") return p === "/portal";
  return p === href || p.startsWith(`${href}/`);
}
