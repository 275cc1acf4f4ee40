import { ContractEditorDemoPage } from "@/components/contracts/ContractEditorDemoPage";

export default function Page() {
  return <ContractEditorDemoPage />;
}
