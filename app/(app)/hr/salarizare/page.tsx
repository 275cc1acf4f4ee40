import { PayrollPage } from "@/components/hr/PayrollPage";

export default function Page() {
  return <PayrollPage />;
}
