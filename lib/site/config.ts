// Build settings of the public web deployment; the defaults are the production addresses.

function origin(value: string | undefined, fallback: string): string {
  return (value && value.trim() ? value.trim() : fallback).replace(/\/+$/, "");
}

/** The public site's origin: canonical links, structured data, robots files and sitemaps. */
export const publicSiteOrigin = origin(process.env.NEXT_PUBLIC_SITE_ORIGIN, "https://lom.ro");

/** The toll shop's origin, where the landing page's vignette links lead. */
export const tollSiteUrl = origin(process.env.NEXT_PUBLIC_TOLL_SITE_URL, "https://toll.lom.ro");

/** The maker's other service, promoted in the landing page's footer. */
export const makerServiceUrl = origin(process.env.NEXT_PUBLIC_MAKER_SERVICE_URL, "https://servicii.lom.ro");

/** The operator of the platform, as the legal and support pages print it. */
export const operatorIdentity = {
  name: process.env.NEXT_PUBLIC_OPERATOR_NAME ?? "LOM Software SRL",
  office: process.env.NEXT_PUBLIC_OPERATOR_OFFICE ?? "Str. Exemplului nr. 1, București, România",
  taxId: process.env.NEXT_PUBLIC_OPERATOR_TAX_ID ?? "RO00000000",
  tradeRegister: process.env.NEXT_PUBLIC_OPERATOR_TRADE_REGISTER ?? "J40/0000/2020",
  email: process.env.NEXT_PUBLIC_OPERATOR_EMAIL ?? "suport@lom.ro",
};
