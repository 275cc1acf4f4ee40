import { ProfitTaxPage } from "@/components/accounting/worksheets/ProfitTaxPage";

export default function Page() {
  return <ProfitTaxPage />;
}
