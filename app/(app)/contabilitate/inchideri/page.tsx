import { PeriodClosingPage } from "@/components/accounting/worksheets/PeriodClosingPage";

export default function Page() {
  return <PeriodClosingPage />;
}
