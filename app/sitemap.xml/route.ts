import "@/lib/help/curated-loaded";
import { listHelpArticles } from "@/lib/help/help-model";
import { publicSiteOrigin } from "@/lib/site/config";
import { sitemapXml } from "@/lib/site/public-files";

export const dynamic = "force-static";

export function GET() {
  return new Response(sitemapXml(publicSiteOrigin, listHelpArticles()), { headers: { "Content-Type": "application/xml; charset=utf-8" } });
}
