import { TollSuccessPage } from "@/components/tollshop/TollSuccessPage";
import { privateShopMetadata } from "@/lib/vignette/seo";

export const metadata = privateShopMetadata;

export default function Page() {
  return <TollSuccessPage code="RO" slug="romania" />;
}
