import { CashForecastPage } from "@/components/accounting/worksheets/CashForecastPage";

export default function Page() {
  return <CashForecastPage />;
}
