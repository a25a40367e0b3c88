#include "toolkit/formula/formula_data_manager.h"

#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_parser.h"

CExtFormulaDataManager::CExtFormulaDataManager() : m_pParser(nullptr), m_pAlphabet(nullptr) {}

CExtFormulaDataManager::~CExtFormulaDataManager()
{
    delete m_pParser;
    m_pParser = nullptr;
    delete m_pAlphabet;
    m_pAlphabet = nullptr;
}

CExtFormulaAlphabet* CExtFormulaDataManager::GetAlphabet()
{
    if (m_pAlphabet == nullptr)
        m_pAlphabet = new CExtFormulaAlphabet;
    return m_pAlphabet;
}

CExtFormulaParser* CExtFormulaDataManager::GetParser()
{
    if (m_pParser == nullptr)
        m_pParser = new CExtFormulaParser;
    return m_pParser;
}
