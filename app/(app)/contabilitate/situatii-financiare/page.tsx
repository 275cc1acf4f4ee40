import { FinancialStatementsPage } from "@/components/accounting/worksheets/FinancialStatementsPage";

export default function Page() {
  return <FinancialStatementsPage />;
}
