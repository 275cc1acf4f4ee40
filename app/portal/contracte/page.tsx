import { PortalContractsPage } from "@/components/portal/PortalPages";

export default function Page() {
  return <PortalContractsPage />;
}
