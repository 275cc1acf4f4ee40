import { FxRevaluationPage } from "@/components/accounting/worksheets/FxRevaluationPage";

export default function Page() {
  return <FxRevaluationPage />;
}
