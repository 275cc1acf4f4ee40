import { TollAccountPage } from "@/components/tollshop/TollAccountPage";
import { privateShopMetadata } from "@/lib/vignette/seo";

export const metadata = privateShopMetadata;

export default function Page() {
  return <TollAccountPage code="POD" slug="trecere-pod" />;
}
