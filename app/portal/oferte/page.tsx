import { PortalOffersPage } from "@/components/portal/PortalPages";

export default function Page() {
  return <PortalOffersPage />;
}
