import { tollShareImage } from "@/components/tollshop/toll-share-image";

// Drawn once at export; the local server sends it as a PNG by its bytes.
export const dynamic = "force-static";

export function GET() {
  return tollShareImage("POD");
}
