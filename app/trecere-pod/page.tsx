import { TollProductPage, tollProductMetadata } from "@/components/tollshop/TollProductPage";

export const metadata = tollProductMetadata("POD", "ro");

export default function Page() {
  return <TollProductPage code="POD" locale="ro" />;
}
