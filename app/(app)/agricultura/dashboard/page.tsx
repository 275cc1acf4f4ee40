import { AgriDashboardPage } from "@/components/agriculture/ReportsPages";

export default function Page() {
  return <AgriDashboardPage />;
}
