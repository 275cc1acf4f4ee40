import { portalApiBase, portalRequest } from "./portal";
import { apiPath } from "./url";

/** A company's branded portal entry page. */
export interface PortalBranding {
  enabled: boolean;
  display_name?: string | null;
  welcome_message?: string | null;
  brand_color?: string | null;
  has_logo?: boolean;
}

export const portalBrandingApi = {
  getBranding: (slug: string) => portalRequest<PortalBranding>(apiPath`/portal-public/branding/${slug}`, { skipAuth: true }),
  logoUrl: (slug: string) => portalApiBase() + apiPath`/portal-public/branding/${slug}/logo`,
};
