import { PartnerStatementPage } from "@/components/accounting/worksheets/PartnerStatementPage";

export default function Page() {
  return <PartnerStatementPage />;
}
