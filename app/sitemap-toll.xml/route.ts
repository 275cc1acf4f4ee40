import { publicSiteOrigin } from "@/lib/site/config";
import { sitemapTollXml } from "@/lib/site/public-files";

export const dynamic = "force-static";

export function GET() {
  return new Response(sitemapTollXml(publicSiteOrigin), { headers: { "Content-Type": "application/xml; charset=utf-8" } });
}
