import { AgriReportsPage } from "@/components/agriculture/ReportsPages";

export default function Page() {
  return <AgriReportsPage />;
}
