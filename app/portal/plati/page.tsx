import { PortalPaymentsPage } from "@/components/portal/PortalPages";

export default function Page() {
  return <PortalPaymentsPage />;
}
