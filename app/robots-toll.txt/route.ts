import { publicSiteOrigin } from "@/lib/site/config";
import { robotsTollTxt } from "@/lib/site/public-files";

export const dynamic = "force-static";

export function GET() {
  return new Response(robotsTollTxt(publicSiteOrigin), { headers: { "Content-Type": "text/plain; charset=utf-8" } });
}
