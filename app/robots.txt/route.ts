import { publicSiteOrigin } from "@/lib/site/config";
import { robotsTxt } from "@/lib/site/public-files";

export const dynamic = "force-static";

export function GET() {
  return new Response(robotsTxt(publicSiteOrigin), { headers: { "Content-Type": "text/plain; charset=utf-8" } });
}
