import { ReportsPage } from "@/components/reports/ReportsPage";

export default function Page() {
  return <ReportsPage />;
}
