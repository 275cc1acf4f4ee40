import { TransportDashboardPage } from "@/components/transport/TransportDashboardPage";

export default function Page() {
  return <TransportDashboardPage />;
}
