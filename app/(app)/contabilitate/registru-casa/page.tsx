import { CashBookPage } from "@/components/accounting/worksheets/CashBookPage";

export default function Page() {
  return <CashBookPage />;
}
