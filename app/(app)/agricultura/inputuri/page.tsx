import { InputsPage } from "@/components/agriculture/InputsPage";

export default function Page() {
  return <InputsPage />;
}
