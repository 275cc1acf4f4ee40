import { IntrastatPage } from "@/components/accounting/worksheets/IntrastatPage";

export default function Page() {
  return <IntrastatPage />;
}
