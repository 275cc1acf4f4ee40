import { PortalDashboardPage } from "@/components/portal/PortalPages";

export default function Page() {
  return <PortalDashboardPage />;
}
