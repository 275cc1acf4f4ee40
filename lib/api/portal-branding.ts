import { getApiBase } from "./api-base";
import { apiPath } from "./url";

export const portalBrandingApi = {
  /** The public address of a company's stored portal logo. */
  logoUrl: (slug: string) => getApiBase() + apiPath`/portal-public/branding/${slug}/logo`,
};
