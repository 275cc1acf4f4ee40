import { TollProductPage, tollProductMetadata } from "@/components/tollshop/TollProductPage";

export const metadata = tollProductMetadata("RO", "ro");

export default function Page() {
  return <TollProductPage code="RO" locale="ro" />;
}
