import { TollProductPage, tollProductMetadata } from "@/components/tollshop/TollProductPage";

export const metadata = tollProductMetadata("BG", "ro");

export default function Page() {
  return <TollProductPage code="BG" locale="ro" />;
}
